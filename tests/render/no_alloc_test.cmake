# The heap-counting test replaces malloc and free, which a sanitizer runtime
# owns: it is registered only in builds without sanitizers.
if(NOT GRIDFONT_SANITIZE)
  gridfont_add_test(NAME render_no_alloc_tests SOURCES no_alloc_test.cpp LIBS gridfont_malloc_counter)
endif()
