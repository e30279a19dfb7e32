// The tiles still unseen by the player, opened from the letters-left
// counter: a title, how many in all, and a grid of the game's letters with
// their counts (the controller makes the grid's tiles).
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 30

    SidePanel {
        objectName: "unseenPanel"
        SceneText {
            objectName: "unseenTitleTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -70)
            sizeDelta: Qt.point(-120, 90)
            color: Theme.ink
            font.family: Theme.family
            font.pixelSize: 56
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            label.minimumPixelSize: 30
        }
        SceneText {
            objectName: "unseenSummaryTxt"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -165)
            sizeDelta: Qt.point(-120, 110)
            color: Theme.inkSoft
            font.family: Theme.family
            font.pixelSize: 36
            horizontalAlignment: Text.AlignHCenter
        }
        // Between the summary and the close button; the controller lays the
        // tiles out in it, six a row, the rows sharing its height.
        SceneObject {
            objectName: "unseenTilesGrid"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -300)
            sizeDelta: Qt.point(-60, -640)
        }
        IconButton {
            objectName: "unseenCloseButton"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 160)
            glyph: "\ue5cd"
            color: Theme.neutral
        }
    }
}
