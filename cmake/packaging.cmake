# What `cmake --install` puts where, and the packages cpack makes of it: a
# Debian package (cpack -G DEB) and, for the Windows build, a zip.
include(GNUInstallDirs)
# Directories 0755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# On Windows the programs lie at the top of the unpacked zip.
set(talvorin_bindir ${CMAKE_INSTALL_BINDIR})
if(WIN32)
  set(talvorin_bindir .)
endif()
install(TARGETS talvorin RUNTIME DESTINATION ${talvorin_bindir})
if(TARGET cnfnview)
  install(TARGETS cnfnview RUNTIME DESTINATION ${talvorin_bindir})
endif()

set(talvorin_example_board ${PROJECT_SOURCE_DIR}/examples/board)

if(WIN32)
  # A zip a sysop unpacks anywhere: the programs, a README of its own for
  # Windows as text with DOS line ends, and the example board beside them.
  set(talvorin_readme_txt ${PROJECT_BINARY_DIR}/README.txt)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows-README.txt ${talvorin_readme_txt}
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${talvorin_readme_txt} DESTINATION .)
  install(DIRECTORY ${talvorin_example_board}/ DESTINATION example PATTERN .keep EXCLUDE)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME talvorin-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(talvorin_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvorin)
  # Man pages and the changelog go in compressed, as Debian keeps them;
  # -n leaves the name and time out, so the package is the same each build.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(talvorin_pages talvorin.1)
  if(TARGET cnfnview AND EXISTS ${PROJECT_SOURCE_DIR}/docs/man/cnfnview.1)
    list(APPEND talvorin_pages cnfnview.1)
  endif()
  set(talvorin_compressed "")
  foreach(source IN ITEMS ${talvorin_pages} changelog)
    if(source STREQUAL "changelog")
      set(input ${PROJECT_SOURCE_DIR}/packaging/changelog)
    else()
      set(input ${PROJECT_SOURCE_DIR}/docs/man/${source})
    endif()
    set(output ${PROJECT_BINARY_DIR}/packaging/${source}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
      COMMAND ${GZIP_PROGRAM} -9nc ${input} > ${output}
      DEPENDS ${input} VERBATIM)
    list(APPEND talvorin_compressed ${output})
  endforeach()
  add_custom_target(talvorin_compressed_docs ALL DEPENDS ${talvorin_compressed})
  foreach(page IN ITEMS ${talvorin_pages})
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    ${PROJECT_SOURCE_DIR}/packaging/copyright
    ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${talvorin_docdir})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${talvorin_docdir}/docs
    PATTERN man EXCLUDE)
  install(DIRECTORY ${talvorin_example_board}/ DESTINATION ${talvorin_docdir}/examples/board
    PATTERN .keep EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/board-description.txt
    ${PROJECT_SOURCE_DIR}/packaging/talvorin.cron
    DESTINATION ${talvorin_docdir}/examples)
  # The service and its timer, not enabled: the sysop names the board's
  # configuration file as the instance.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/talvorin@.service
    ${PROJECT_SOURCE_DIR}/packaging/talvorin@.timer
    DESTINATION lib/systemd/system)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://talvorin.example.org/")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The TALVORIN developers <talvorin@example.org>")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

set(CPACK_PACKAGE_NAME talvorin)
set(CPACK_PACKAGE_VENDOR "The TALVORIN developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "talvorin@example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "conference join menu writer for PCBoard 14.5 boards")
set(CPACK_PACKAGE_DESCRIPTION
  "TALVORIN writes the CNFN display file of a PCBoard 14.5 bulletin board:\n\
the boxed, coloured conference join menu that callers see when they type J.\n\
It reads its own configuration file and PCBOARD.DAT, keeps a dBASE III table\n\
of the conferences built from PCBoard's CNAMES file, and runs directly on the\n\
files of a DOS disk or of a DOSBox, dosemu or vDOS drive.")
set(CPACK_STRIP_FILES ON)
include(CPack)
