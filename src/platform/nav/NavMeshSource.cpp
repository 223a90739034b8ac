#include "platform/nav/NavMeshSource.h"
