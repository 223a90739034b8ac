#include "uifx/Arrow3D.h"
