# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack gives a package that
# installs a shared object under /usr/lib a postinst and a postrm that run ldconfig; ours is kptool's
# private picture module in /usr/lib/kpstudio, which the dynamic linker never looks up, so the package is
# rebuilt without those two scripts (lintian warns of them otherwise). Every file, and every other part
# of the control data, stays as CPack made it.
find_program(KP_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${KP_DPKG_DEB} --raw-extract "${deb}" "${tree}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot unpack ${deb}")
    endif()
    foreach(script postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(EXISTS "${path}")
            file(READ "${path}" body)
            # Only CPack's own script, which does nothing but call ldconfig.
            string(REGEX REPLACE "#[^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n|[ \t]*ldconfig\n|fi\n|[ \t\n]" "" rest "${body}")
            if(rest STREQUAL "")
                file(REMOVE "${path}")
            endif()
        endif()
    endforeach()
    execute_process(COMMAND ${KP_DPKG_DEB} --root-owner-group -Zxz --build "${tree}" "${deb}"
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    file(REMOVE_RECURSE "${tree}")
    if(failed)
        message(FATAL_ERROR "cannot pack ${deb} again")
    endif()
endforeach()
