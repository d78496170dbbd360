# A second program that offers files for dragging, as a file manager does (needs tkdnd):
#   wish drag_source.tcl FIRST_URI REST_URI...
# Its window stands at 1250,40 (320x100): dragging from its left half (1330,90) offers the
# REST URIs, from its right half (1490,90) the FIRST one alone.
package require tkdnd
wm title . lumivex-drag-source
wm geometry . 320x100+1250+40
label .files -text files -background yellow
label .first -text first -background orange
pack .files .first -side left -fill both -expand 1
tkdnd::drag_source register .files DND_Files
tkdnd::drag_source register .first DND_Files
bind .files <<DragInitCmd>> {list copy DND_Files [lrange $::argv 1 end]}
bind .first <<DragInitCmd>> {list copy DND_Files [lrange $::argv 0 0]}
