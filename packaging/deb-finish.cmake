# Run by CPack after it has installed the files into its staging directory
# and before it builds the Debian package: what Debian wants beyond
# `make install`, which stays the plain binary and manual page.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# gzip -n: no name or time stamp in the header, so the package is the same
# whenever it is built.
function(gzip_to source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source}: ${failed}")
  endif()
  file(CHMOD "${target}" PERMISSIONS ${readable})
endfunction()

file(GLOB pages "${usr}/share/man/man*/*.[1-9]")
foreach(page IN LISTS pages)
  gzip_to("${page}" "${page}.gz")
  file(REMOVE "${page}")
endforeach()

file(MAKE_DIRECTORY "${doc}")
file(CHMOD "${doc}" "${usr}/share/doc" PERMISSIONS ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(COPY_FILE "${CPACK_QSOPAD_SOURCE_DIR}/packaging/copyright" "${doc}/copyright")
file(CHMOD "${doc}/copyright" PERMISSIONS ${readable})
gzip_to("${CPACK_QSOPAD_SOURCE_DIR}/packaging/changelog" "${doc}/changelog.gz")

# CPack strips without arguments; Debian's strip also drops the compiler's
# notes, which nothing reads.
find_program(QSOPAD_STRIP strip)
if(QSOPAD_STRIP)
  execute_process(COMMAND ${QSOPAD_STRIP} --remove-section=.comment --remove-section=.note
                          "${usr}/bin/${CPACK_PACKAGE_NAME}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${usr}/bin/${CPACK_PACKAGE_NAME}: ${failed}")
  endif()
endif()

# DEFALT.DRV is the drive file's name as the logbook has always spelt it.
set(overrides "${usr}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(CHMOD "${usr}/share/lintian" "${overrides}" PERMISSIONS ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(WRITE "${overrides}/${CPACK_PACKAGE_NAME}"
     "# DEFALT.DRV is the name of the logbook's drive file, not a misspelling.\n"
     "${CPACK_PACKAGE_NAME}: spelling-error-in-binary DEFALT DEFAULT [usr/bin/${CPACK_PACKAGE_NAME}]\n")
file(CHMOD "${overrides}/${CPACK_PACKAGE_NAME}" PERMISSIONS ${readable})
