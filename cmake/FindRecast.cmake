# Finds Recast/Detour as Debian packages them (headers in include/recastnavigation, no config file).
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(Recast_LIBRARY Recast)
find_library(Detour_LIBRARY Detour)
find_library(DetourCrowd_LIBRARY DetourCrowd)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_LIBRARY Detour_LIBRARY DetourCrowd_LIBRARY)
if(Recast_FOUND AND NOT TARGET Recast::Recast)
  add_library(Recast::Recast INTERFACE IMPORTED)
  set_target_properties(Recast::Recast PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${DetourCrowd_LIBRARY};${Detour_LIBRARY};${Recast_LIBRARY}")
endif()
