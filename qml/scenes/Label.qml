// A text the controller writes, with the menu's type.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

SceneText {
    color: Palette.ink
    font.family: Palette.family
    font.pixelSize: 38
}
