# The icons: data/icons/MenuIcons.txt and WindowIcons.txt hold each icon as 32 rows of 32
# pixels; this turns them at configure time into icon files of one 32 x 32 image (directory,
# bitmap header, two colours, the colour and the transparency planes bottom up) and a resource
# script that names them by id. Needs SkelvaneCursors.cmake for its block reader and image writer.

function(_skelvane_icon_block out folder header rows)
    string(REGEX MATCH "^ICON ([0-9]+)" found "${header}")
    set(id ${CMAKE_MATCH_1})
    set(colourBytes "")
    set(maskBytes "")
    set(index 31)
    while(index GREATER_EQUAL 0)
        list(GET rows ${index} row)
        _skelvane_mono_row("${row}" c t)
        list(APPEND colourBytes ${c})
        list(APPEND maskBytes ${t})
        math(EXPR index "${index} - 1")
    endwhile()
    _skelvane_mono_image_file(${folder}/icon${id}.ico 1 1 1 "${colourBytes}" "${maskBytes}")
    set(${out} "${id} ICON \"${folder}/icon${id}.ico\"\n" PARENT_SCOPE)
endfunction()

# skelvane_icons(<source> <output .rc>)
function(skelvane_icons source output)
    _skelvane_pixel_blocks(${source} ${output} "^ICON ([0-9]+)" 32 "#o." _skelvane_icon_block)
endfunction()
