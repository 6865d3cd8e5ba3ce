# What the kit's script tests share: a scratch directory of their own in
# TMPDIR (or /tmp), commands run one after another until one fails (a test
# sets `failure` itself for what it finds), and the end, which removes the
# scratch and fails with the first failure.
#
#   include(kit_scratch.cmake)
#   kit_scratch(scratch ventrik-something)
#   kit_run(cmake --build ...)     # output in `output`; a failure kept
#   kit_end(${scratch} "what passed")

function(kit_scratch out_var stem)
  string(RANDOM LENGTH 8 tag)
  if(DEFINED ENV{TMPDIR})
    set(dir $ENV{TMPDIR}/${stem}-${tag})
  else()
    set(dir /tmp/${stem}-${tag})
  endif()
  file(MAKE_DIRECTORY ${dir})
  set(${out_var} ${dir} PARENT_SCOPE)
  set(kit_scratch_dir ${dir} PARENT_SCOPE)
endfunction()

set(failure "")
# Runs the command in the scratch unless one before it failed; its output
# in `output`.
macro(kit_run)
  if(failure STREQUAL "")
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${kit_scratch_dir}
                    RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      list(JOIN ARGN " " command)
      set(failure "${command}: ${status}\n${output}")
    endif()
  endif()
endmacro()

macro(kit_end scratch passed)
  file(REMOVE_RECURSE ${scratch})
  if(NOT failure STREQUAL "")
    message(FATAL_ERROR "${failure}")
  endif()
  message("${passed}")
endmacro()
