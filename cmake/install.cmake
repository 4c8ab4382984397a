# Install rules: the library, its header, the tools and the three fonts, a
# pkg-config file and a CMake package (find_package(gridfont) gives the
# imported target gridfont::gridfont).
include(CMakePackageConfigHelpers)

set(GRIDFONT_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/gridfont"
    CACHE STRING "Where the CMake package files go, relative to the prefix")

install(TARGETS gridfont
  EXPORT gridfontTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/gridfont.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

foreach(tool gridfont-make gridfont-demo)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
foreach(kind DEFAULT MONO SDF)
  get_property(gridfont_font GLOBAL PROPERTY GRIDFONT_${kind}_FONT)
  if(gridfont_font)
    install(FILES ${gridfont_font} DESTINATION ${CMAKE_INSTALL_DATADIR}/gridfont)
  endif()
endforeach()

# pkg-config. The paths are relative to the .pc file's own place, so the
# installed tree works under any prefix (cmake --install --prefix ...).
function(gridfont_pc_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
file(RELATIVE_PATH GRIDFONT_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" GRIDFONT_PC_TO_PREFIX "${GRIDFONT_PC_TO_PREFIX}")
gridfont_pc_path(GRIDFONT_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
gridfont_pc_path(GRIDFONT_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
gridfont_pc_path(GRIDFONT_PC_DATADIR "${CMAKE_INSTALL_DATADIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/gridfont.pc.in ${PROJECT_BINARY_DIR}/gridfont.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/gridfont.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CMake package
install(EXPORT gridfontTargets
  NAMESPACE gridfont::
  FILE gridfontTargets.cmake
  DESTINATION ${GRIDFONT_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/gridfont-config.cmake.in
  ${PROJECT_BINARY_DIR}/gridfont-config.cmake
  INSTALL_DESTINATION ${GRIDFONT_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/gridfont-config-version.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/gridfont-config.cmake
  ${PROJECT_BINARY_DIR}/gridfont-config-version.cmake
  DESTINATION ${GRIDFONT_INSTALL_CMAKEDIR})
