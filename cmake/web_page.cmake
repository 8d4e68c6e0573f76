# The web page: strikepoint.html/.js/.wasm and a data file carrying the content's data files and
# the fonts. One thread: threads need cross-origin isolation, which would also block the ad and
# analytics kits' scripts, and a join on the page's thread would freeze it.
set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(font_dir /usr/share/fonts/truetype/dejavu)
# The fonts cut down to the characters the interface's font atlas takes (the ranges in
# engine/render/ui_fonts.cpp): a twentieth of their size, and most of the data file.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(font_subsets)
foreach(font DejaVuSans DejaVuSans-Bold)
  set(subset ${CMAKE_BINARY_DIR}/fonts/${font}.ttf)
  add_custom_command(OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND ${PYFTSUBSET} ${font_dir}/${font}.ttf --unicodes=U+0020-017F,U+2010-2027 --no-hinting
            --output-file=${subset}
    DEPENDS ${font_dir}/${font}.ttf VERBATIM)
  list(APPEND font_subsets ${subset})
endforeach()
add_custom_target(sp_web_fonts DEPENDS ${font_subsets})
add_dependencies(strikepoint sp_web_fonts)
# SHELL: keeps each flag with its value; CMake would otherwise merge the repeated flags.
target_link_options(strikepoint PRIVATE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # Debian's HTML minifier crashes on the page; SDL2 built by hand needs these two from the library.
  # (The list is in a file: a dollar sign does not survive the generated build's shell.)
  -sMINIFY_HTML=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','UTF8ToString']"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--extern-pre-js ${web_dir}/node.js"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html")
# Every data table the game reads goes into the page's data file, so a new table needs no line here.
file(GLOB content_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
foreach(table ${content_tables})
  get_filename_component(table_name ${table} NAME)
  target_link_options(strikepoint PRIVATE "SHELL:--preload-file ${table}@/content/${table_name}")
endforeach()
# The missions' navigation meshes, baked by the game's own code built for this same target (so
# their keys are the page's own) and run under node on the build machine's files, go in beside the
# tables.
find_program(NODE NAMES node nodejs REQUIRED)
add_executable(sp_nav_mesh_baker app/main.cpp)
target_link_libraries(sp_nav_mesh_baker PRIVATE sp_app)
target_link_options(sp_nav_mesh_baker PRIVATE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB
  -sEXIT_RUNTIME=1 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json)
set(baked_dir ${CMAKE_BINARY_DIR}/content)
set(baked_stamp ${CMAKE_BINARY_DIR}/nav-meshes.stamp)
add_custom_command(OUTPUT ${baked_stamp}
  COMMAND ${NODE} $<TARGET_FILE:sp_nav_mesh_baker> --bake-nav-meshes ${baked_dir} --content-dir ${CMAKE_SOURCE_DIR}/content
  COMMAND ${CMAKE_COMMAND} -E touch ${baked_stamp}
  DEPENDS sp_nav_mesh_baker ${content_tables}
  COMMENT "Baking the missions' navigation meshes for the page" VERBATIM)
add_custom_target(sp_nav_meshes DEPENDS ${baked_stamp})
add_dependencies(strikepoint sp_nav_meshes)
target_link_options(strikepoint PRIVATE "SHELL:--preload-file ${baked_dir}@/content")
set_target_properties(strikepoint PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${font_subsets};${content_tables};${baked_stamp};${web_dir}/node.js;${web_dir}/pre.js;${web_dir}/library_funcs.json;${web_dir}/shell.html")
