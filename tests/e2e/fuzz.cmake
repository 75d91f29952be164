# Fuzz targets (fuzz/fuzz_<name>.cpp). Every build runs each target's saved corpus
# (fuzz/corpus/<name>/) through a plain main(), label "fuzz". With VANTOR_FUZZ=ON (scripts/fuzz,
# clang with -fsanitize=fuzzer-no-link) the libFuzzer programs fuzz_<name> are built as well.
option(VANTOR_FUZZ "Build the libFuzzer programs (clang)" OFF)

function(vantor_fuzz_target name)
  set(src ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${name}.cpp)
  add_executable(fuzz_corpus_${name} ${src} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/CorpusMain.cpp)
  target_link_libraries(fuzz_corpus_${name} PRIVATE ${ARGN})
  target_compile_options(fuzz_corpus_${name} PRIVATE ${VANTOR_WARNINGS})
  add_test(NAME fuzz_corpus_${name} COMMAND fuzz_corpus_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(fuzz_corpus_${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  if(VANTOR_FUZZ)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

vantor_fuzz_target(settings engine_core)
vantor_fuzz_target(input_script engine_render)
vantor_fuzz_target(image engine_render)
vantor_fuzz_target(scene engine_render toolkit)
vantor_fuzz_target(alpha_colliders engine_render toolkit)
