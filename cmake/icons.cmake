# Lumivex's icon: res/icons/lumivex.svg rendered to PNGs of the usual sizes (rsvg-convert,
# Debian librsvg2-bin), packed into lumivex.ico for Windows (icotool, Debian icoutils), and a
# few sizes built into the program for the window's own icon (wm iconphoto).
#   LUMIVEX_ICON_SVG, LUMIVEX_ICON_DIR (icons/lumivex-SIZE.png), LUMIVEX_ICON_ICO
find_program(LUMIVEX_RSVG_CONVERT rsvg-convert REQUIRED)
set(LUMIVEX_ICON_SVG "${CMAKE_SOURCE_DIR}/res/icons/lumivex.svg")
set(LUMIVEX_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(LUMIVEX_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_pngs)
foreach(size IN LISTS LUMIVEX_ICON_SIZES)
  set(png "${LUMIVEX_ICON_DIR}/lumivex-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${LUMIVEX_ICON_DIR}"
    COMMAND "${LUMIVEX_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${LUMIVEX_ICON_SVG}"
    DEPENDS "${LUMIVEX_ICON_SVG}"
    COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND icon_pngs "${png}")
endforeach()
add_custom_target(lumivex_icons DEPENDS ${icon_pngs})

# The window's icon: the sizes a window manager or taskbar picks from.
set(window_icon_pngs)
foreach(size 16 32 48 128)
  list(APPEND window_icon_pngs "${LUMIVEX_ICON_DIR}/lumivex-${size}.png")
endforeach()
set(LUMIVEX_WINDOW_ICON_SOURCE "${CMAKE_BINARY_DIR}/generated/window_icon_data.cpp")
add_custom_command(OUTPUT "${LUMIVEX_WINDOW_ICON_SOURCE}"
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${LUMIVEX_WINDOW_ICON_SOURCE}"
          -DHEADER=ui/window_icon_data.h -DNAMESPACE=lumivex::ui -DARRAY=kWindowIconPngs
          "-DINPUTS=${window_icon_pngs}" -P "${CMAKE_SOURCE_DIR}/cmake/embed-files.cmake"
  DEPENDS ${window_icon_pngs} "${CMAKE_SOURCE_DIR}/cmake/embed-files.cmake"
  COMMENT "Building the window icon into the program" VERBATIM)

if(WIN32)
  find_program(LUMIVEX_ICOTOOL icotool REQUIRED)
  set(LUMIVEX_ICON_ICO "${LUMIVEX_ICON_DIR}/lumivex.ico")
  set(ico_pngs)
  foreach(size 16 24 32 48 64 256)
    list(APPEND ico_pngs "${LUMIVEX_ICON_DIR}/lumivex-${size}.png")
  endforeach()
  # The 256 px image stays PNG inside the .ico (-r), as Windows expects for that size.
  add_custom_command(OUTPUT "${LUMIVEX_ICON_ICO}"
    COMMAND "${LUMIVEX_ICOTOOL}" -c -o "${LUMIVEX_ICON_ICO}"
            "${LUMIVEX_ICON_DIR}/lumivex-16.png" "${LUMIVEX_ICON_DIR}/lumivex-24.png"
            "${LUMIVEX_ICON_DIR}/lumivex-32.png" "${LUMIVEX_ICON_DIR}/lumivex-48.png"
            "${LUMIVEX_ICON_DIR}/lumivex-64.png" -r "${LUMIVEX_ICON_DIR}/lumivex-256.png"
    DEPENDS ${ico_pngs}
    COMMENT "Packing lumivex.ico" VERBATIM)
endif()
