# The picture software centres show: the replay tool's screen at the first exercise of level 2
# after the key that shows its answer (たして -13 かけて 42; 解答は -6 と -7).
#   cmake -DREPLAY=factor-drill-replay -DOUTPUT=FILE -P make_screenshot.cmake
get_filename_component(work ${OUTPUT}.d ABSOLUTE)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# Level 2, one exercise, the answer, then on to the end prompt and 1 to end.
execute_process(
  COMMAND ${REPLAY} --clock 36000 --png ${work} 2 1 {Enter} {Space} {Enter} 1
  OUTPUT_QUIET
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The replay tool failed (${status}) making the screenshot")
endif()
file(COPY_FILE ${work}/wait-0005.png ${OUTPUT})
file(REMOVE_RECURSE ${work})
