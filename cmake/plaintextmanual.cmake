# Writes the manual page as plain text for Windows: the formatter's output without the
# overstrikes that stand for bold and underline, with CR LF line breaks.
#   cmake -DFORMATTER=<command;args> -DOUTPUT=<file> -P plaintextmanual.cmake
execute_process(COMMAND ${FORMATTER} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "formatting the manual page failed")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
