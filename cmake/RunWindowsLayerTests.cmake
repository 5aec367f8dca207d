# Runs the Windows layer's tests under one Wine server that lives for the whole run.
# Left to itself, every test process starts a server that lingers and then exits; a test starting
# just as that server goes away can fail before it runs a line. Usage:
#   cmake -DWINE=… -DWINESERVER=… -DCTEST=… -DTEST_DIR=… -P RunWindowsLayerTests.cmake
foreach(var WINE WINESERVER CTEST TEST_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# Set up the prefix first (the first start of Wine creates it), then keep its server running.
execute_process(COMMAND "${WINE}" wineboot --init RESULT_VARIABLE boot)
if(NOT boot EQUAL 0)
    message(FATAL_ERROR "wineboot failed: ${boot}")
endif()
execute_process(COMMAND "${WINESERVER}" --wait)
# No display: Wine's null display driver lets the tests make windows that are never shown (the
# system's broadcasts reach top-level windows only). Taken up by the services started below.
execute_process(COMMAND "${WINE}" reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
    RESULT_VARIABLE driver OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT driver EQUAL 0)
    message(FATAL_ERROR "the null display driver could not be chosen: ${driver}")
endif()
execute_process(COMMAND "${WINESERVER}" --wait)
# The server and Wine's own services (started with the first program) stay in the background for
# the whole run: they must not hold this script's or a test's output open.
execute_process(COMMAND "${WINESERVER}" --persistent RESULT_VARIABLE server
    OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT server EQUAL 0)
    message(FATAL_ERROR "wineserver --persistent failed: ${server}")
endif()
execute_process(COMMAND "${WINE}" wineboot RESULT_VARIABLE services
    OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT services EQUAL 0)
    execute_process(COMMAND "${WINESERVER}" --kill)
    message(FATAL_ERROR "Wine's services did not start: ${services}")
endif()

execute_process(COMMAND "${CTEST}" --test-dir "${TEST_DIR}" --output-on-failure RESULT_VARIABLE result)
execute_process(COMMAND "${WINESERVER}" --kill)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Windows layer tests failed")
endif()
