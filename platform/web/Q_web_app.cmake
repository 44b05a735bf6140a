# Q_web_app.cmake -- a program's page made an app that a browser installs and runs offline,
# from the program's description: q_toolkit_web_app writes the page (Q_window_web.html) beside
# the program's script, its web app manifest (Q_web_app.webmanifest.in) and, once the program
# is linked, its service worker (Q_web_service_worker.js.in, Q_web_service_worker.cmake).
#
#   q_toolkit_web_app(TARGET NAME name SHORT_NAME name DESCRIPTION text VERSION version
#                     ICON_192 file ICON_512 file)
#
# TARGET is the program's executable (TARGET.js and TARGET.wasm in the build folder); the page
# is TARGET.html, the manifest TARGET.webmanifest, the worker TARGET-service-worker.js. The
# icons are the program's own PNG files of 192 and 512 pixels a side, in the build folder, made
# by rules of the program's.

function(q_toolkit_web_app target)
    set(q_toolkit_web_app_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    cmake_parse_arguments(PARSE_ARGV 1 app "" "NAME;SHORT_NAME;DESCRIPTION;VERSION;ICON_192;ICON_512" "")
    set(out ${CMAKE_BINARY_DIR})
    set(Q_WEB_PROGRAM_SCRIPT ${target}.js)
    set(Q_WEB_PAGE ${target}.html)
    set(Q_WEB_MANIFEST ${target}.webmanifest)
    set(Q_WEB_SERVICE_WORKER ${target}-service-worker.js)
    configure_file(${q_toolkit_web_app_dir}/Q_window_web.html ${out}/${Q_WEB_PAGE} @ONLY)

    set(Q_WEB_APP_NAME ${app_NAME})
    set(Q_WEB_APP_SHORT_NAME ${app_SHORT_NAME})
    set(Q_WEB_APP_DESCRIPTION ${app_DESCRIPTION})
    get_filename_component(icon_192 ${app_ICON_192} NAME)
    get_filename_component(icon_512 ${app_ICON_512} NAME)
    set(Q_WEB_APP_ICONS
"    { \"src\": \"${icon_192}\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": \"any\" },
    { \"src\": \"${icon_512}\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\" }")
    configure_file(${q_toolkit_web_app_dir}/Q_web_app.webmanifest.in ${out}/${Q_WEB_MANIFEST} @ONLY)

    set(cached ${Q_WEB_PAGE} ${target}.js ${target}.wasm ${Q_WEB_MANIFEST} ${icon_192} ${icon_512})
    string(JOIN "," cached_argument ${cached})
    add_custom_command(OUTPUT ${out}/${Q_WEB_SERVICE_WORKER}
        COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${q_toolkit_web_app_dir}/Q_web_service_worker.js.in
                -DOUTPUT=${out}/${Q_WEB_SERVICE_WORKER} -DDIRECTORY=${out} -DNAME=${target}
                -DVERSION=${app_VERSION} "-DFILES=${cached_argument}"
                -P ${q_toolkit_web_app_dir}/Q_web_service_worker.cmake
        DEPENDS ${target} ${out}/${Q_WEB_PAGE} ${out}/${Q_WEB_MANIFEST} ${app_ICON_192} ${app_ICON_512}
                ${q_toolkit_web_app_dir}/Q_web_service_worker.js.in
                ${q_toolkit_web_app_dir}/Q_web_service_worker.cmake
        COMMENT "Writing ${target}'s service worker"
        VERBATIM)
    add_custom_target(${target}_web_app ALL DEPENDS ${out}/${Q_WEB_SERVICE_WORKER})
endfunction()
