# Builds a file that includes a library's own header, which must build, and
# one that includes a header beyond the library's wall, which must fail
# because that header is not found.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${OWN_TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "FAIL: a file including ${OWN} did not build against ${LIBRARY}:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${BEYOND_TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "FAIL: a file built against ${LIBRARY} included ${BEYOND} across the wall")
endif()
string(FIND "${output}" "${BEYOND}: No such file or directory" found)
if(found EQUAL -1)
  message(FATAL_ERROR "FAIL: a file including ${BEYOND} failed to build against ${LIBRARY}, but not for want of the header:\n${output}")
endif()
message("${LIBRARY} builds with ${OWN} and cannot reach ${BEYOND}")
