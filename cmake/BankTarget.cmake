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
