# A second program that offers files for dragging, as a file manager does (needs tkdnd):
#   wish drag_source.tcl FIRST_URI REST_URI...
# Its window is 320x100: dragging from its left half offers the REST URIs, from its right half
# the FIRST one alone. It stands at +1250+40 (handles at 1330,90 and 1490,90), or where
# LUMIVEX_DRAG_SOURCE_AT says (+X+Y).
package require tkdnd
wm title . lumivex-drag-source
set at +1250+40
if {[info exists ::env(LUMIVEX_DRAG_SOURCE_AT)]} {set at $::env(LUMIVEX_DRAG_SOURCE_AT)}
wm geometry . 320x100$at
label .files -text files -background yellow
label .first -text first -background orange
pack .files .first -side left -fill both -expand 1
tkdnd::drag_source register .files DND_Files
tkdnd::drag_source register .first DND_Files
bind .files <<DragInitCmd>> {list copy DND_Files [lrange $::argv 1 end]}
bind .first <<DragInitCmd>> {list copy DND_Files [lrange $::argv 0 0]}
