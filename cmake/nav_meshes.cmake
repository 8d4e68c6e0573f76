# The navigation mesh of every shipped mission, baked by the game itself into the build's content
# folder (build/content) after each link, so no run builds one at its first mission load. A run from
# the build folder reads them there; an installed game and the web page find them beside the tables.
file(GLOB content_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
set(SP_BAKED_DIR ${CMAKE_BINARY_DIR}/content)
if(NOT EMSCRIPTEN)
  target_compile_definitions(sp_app PRIVATE SP_BAKED_NAV_MESH_DIR="${SP_BAKED_DIR}")
  set(stamp ${CMAKE_BINARY_DIR}/nav-meshes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:strikepoint> --bake-nav-meshes ${SP_BAKED_DIR} --content-dir ${CMAKE_SOURCE_DIR}/content
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS strikepoint ${content_tables}
    COMMENT "Baking the missions' navigation meshes" VERBATIM)
  add_custom_target(sp_nav_meshes ALL DEPENDS ${stamp})

  # cmake --install: the binary in bin/, the tables and baked meshes together in
  # share/strikepoint/content, where the installed binary looks (engine/core/paths.cpp).
  install(TARGETS strikepoint RUNTIME DESTINATION bin)
  install(FILES ${content_tables} DESTINATION share/strikepoint/content)
  install(DIRECTORY ${SP_BAKED_DIR}/ DESTINATION share/strikepoint/content FILES_MATCHING PATTERN "navmesh-*.bin")
endif()
