// A text the controller writes, with the menu's type.
import QtQuick
import Verdano.Platform

SceneText {
    color: Theme.ink
    font.family: Theme.family
    font.pixelSize: 38
}
