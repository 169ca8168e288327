# Warnings on the project's own targets only; as errors when BANK_WERROR is on (the project's own
# test command turns it on; a packager's build need not stop at a new compiler's new warning).
function(bank_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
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
