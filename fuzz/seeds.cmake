# The seed corpora, generated at build time by make_seeds.
#   gridfont_fuzz_seeds(<target> <dir>)
# adds an executable <target>_gen and a target <target> that (re)writes
# <dir>/tga, <dir>/string and <dir>/glyph_map whenever the generator changes.
set(GRIDFONT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# Fuzz targets: each is fuzz_<name>.cpp with the recording GL; its corpus is
# the <name> subdirectory of the seeds.
set(GRIDFONT_FUZZ_TARGETS tga string glyph_map)

function(gridfont_fuzz_seeds target dir)
  add_executable(${target}_gen ${GRIDFONT_FUZZ_DIR}/make_seeds.cpp)
  target_compile_options(${target}_gen PRIVATE -Wall -Wextra)
  # The metrics block's layout is the library's.
  target_include_directories(${target}_gen PRIVATE ${PROJECT_SOURCE_DIR}/src)
  add_custom_command(
    OUTPUT ${dir}/.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${target}_gen ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/.stamp
    DEPENDS ${target}_gen
    COMMENT "Writing the fuzz seed corpora to ${dir}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${dir}/.stamp)
endfunction()
