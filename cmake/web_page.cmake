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
set_target_properties(strikepoint PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${font_subsets};${content_tables};${web_dir}/node.js;${web_dir}/pre.js;${web_dir}/library_funcs.json;${web_dir}/shell.html")
