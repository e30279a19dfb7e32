// One-device games: between turns the whole screen is this card, with the
// next player's name; his rack is drawn only after he taps it. The controller
// also leaves the racks inactive and their letters empty while it shows, so
// nothing of them is drawn or read out under it.
import QtQuick
import Verdano.Platform

SceneButton {
    objectName: "handOffCover"
    active: false
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    z: 80
    color: Theme.handOffCover
    background.radius: 0
    // A screen reader says the card's lines: the player and what a tap does.
    spokenName: title.plainText + ". " + pass.plainText + " " + tapLine.plainText
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.24
        text: "\ue8f5"
        color: Theme.accent
        font.family: "Material Icons"
        font.pixelSize: 220
    }
    SceneText {
        id: title
        objectName: "handOffCoverTitleTxt"
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(0, 60)
        sizeDelta: Qt.point(-100, 160)
        color: Theme.inkOnFill
        font.family: Theme.family
        font.pixelSize: 84
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
    }
    SceneText {
        id: pass
        objectName: "handOffCoverPassTxt"
        anchorMin: Qt.point(0, 0.5)
        anchorMax: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(0, -80)
        sizeDelta: Qt.point(-140, 120)
        color: Theme.inkOnFillSoft
        font.family: Theme.family
        font.pixelSize: 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    SceneText {
        id: tapLine
        objectName: "handOffCoverTapTxt"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 260)
        sizeDelta: Qt.point(-140, 120)
        color: Theme.accent
        font.family: Theme.family
        font.pixelSize: 50
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
