# Warnings on the project's own targets only; as errors when BANK_WERROR is on (the project's own
# test command turns it on; a packager's build need not stop at a new compiler's new warning).
function(bank_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 at -O3 reports overlapping copies of exabytes inside std::string's operator+ for any
  # "literal" + string (its bugs 105329 and 105651): a compiler fault, not the code's. Clang and
  # later GCC keep the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BANK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The file readers that the fuzz targets feed: instrumented for libFuzzer's coverage in a build
# with the fuzz targets.
function(bank_fuzzed_reader target)
  if(BANK_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The include roots of a target of the folder being configured: its own sources see the whole
# folder, and a target that links it sees only the folder's public headers, all but those the
# folder lists in BANK_PRIVATE_HEADERS, so a private header cannot be reached from another folder.
# Both roots hold links (<root>/<folder>/...), so every include keeps its folder: "xbase/table.h".
function(bank_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(roots ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${roots})
  file(MAKE_DIRECTORY ${roots}/own ${roots}/public/${folder})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${roots}/own/${folder} SYMBOLIC)
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS BANK_PRIVATE_HEADERS)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "BANK_PRIVATE_HEADERS of ${folder}/: no header ${header}")
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST BANK_PRIVATE_HEADERS)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${roots}/public/${folder}/${header}
           SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${roots}/own INTERFACE ${roots}/public)
endfunction()
