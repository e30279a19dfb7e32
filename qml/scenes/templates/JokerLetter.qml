// One letter a joker can stand for; the letters fill the panel in rows of six.
import QtQuick
import Verdano.Platform

SceneButton {
    id: root
    objectName: "JokerLetter"
    spokenName: letterText.plainText
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(0, 1)
    pivot: Qt.point(0, 1)
    sizeDelta: Qt.point(120, 120)
    color: Theme.tileFace
    background.border.color: Theme.tileEdge
    background.border.width: 2
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "JokerLetter")
                ++before
        }
        anchoredPosition = Qt.point(10 + (before % 6) * 135, -10 - Math.floor(before / 6) * 135)
    }
    SceneText {
        id: letterText
        objectName: "letterTxt"
        followsSystemFont: false  // a letter sized to its key
        Accessible.ignored: true  // the button says it
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        color: Theme.tileInk
        font.family: Theme.family
        font.pixelSize: 64
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
}
