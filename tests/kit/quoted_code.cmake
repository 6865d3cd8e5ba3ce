# Checks that every block of code a document quotes is still in the file it
# names: the fenced block right after a line
#   <!-- quoted from path/in/the/tree -->
# must appear in that file exactly, line for line.  At least one block
# must be quoted, so a document that lost its markers fails too.
#
# cmake -DSOURCE_DIR=.. -DDOCUMENT=docs/writing-a-plugin.md -P quoted_code.cmake
cmake_minimum_required(VERSION 3.25)

# Read as one text and cut with string(FIND): code is full of the
# semicolons and brackets that CMake's lists would split or merge at.
file(READ ${SOURCE_DIR}/${DOCUMENT} text)
set(marker "<!-- quoted from ")
set(quoted 0)
set(failures "")
while(TRUE)
  string(FIND "${text}" "${marker}" at)
  if(at EQUAL -1)
    break()
  endif()
  string(LENGTH "${marker}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" " -->\n" end)
  string(SUBSTRING "${text}" 0 ${end} source)
  math(EXPR end "${end} + 5")
  string(SUBSTRING "${text}" ${end} -1 text)
  # The fence opens on the next line and closes on a line of its own.
  if(NOT text MATCHES "^```[^\n]*\n")
    string(APPEND failures "the quote of ${source} opens no code block\n")
    continue()
  endif()
  string(LENGTH "${CMAKE_MATCH_0}" length)
  string(SUBSTRING "${text}" ${length} -1 text)
  string(FIND "${text}" "\n```" end)
  if(end EQUAL -1)
    string(APPEND failures "the quote of ${source} does not end\n")
    break()
  endif()
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" 0 ${end} block)
  string(SUBSTRING "${text}" ${end} -1 text)
  math(EXPR quoted "${quoted} + 1")
  if(NOT EXISTS ${SOURCE_DIR}/${source})
    string(APPEND failures "${source} is quoted but does not exist\n")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} content)
  string(FIND "${content}" "${block}" found)
  if(found EQUAL -1)
    string(APPEND failures "block ${quoted}, quoted from ${source}, is not "
                           "in it as quoted:\n${block}")
  endif()
endwhile()

if(quoted EQUAL 0)
  string(APPEND failures "${DOCUMENT} quotes no code\n")
endif()
if(failures)
  message(FATAL_ERROR "${DOCUMENT}:\n${failures}")
endif()
message(STATUS "${DOCUMENT}: ${quoted} quoted blocks match their sources")
