// The one palette of the game's screens.
.pragma library

var ground = "#F3F1EA"
var card = "#FFFFFF"
var ink = "#1F2A1F"
var inkSoft = "#5F6B5F"
var primary = "#2E7D32"
var primaryDark = "#1B5E20"
var accent = "#FFC300"
var danger = "#C62828"
var family = "Roboto"
