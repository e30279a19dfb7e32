// A full-screen house interstitial; its close button works after closeDelayMs.
import QtQuick
import QtQuick.Controls
import Verdano.Platform

Rectangle {
    id: page
    property string title
    property string text
    property int closeDelayMs: 3000
    property int secondsLeft: Math.ceil(closeDelayMs / 1000)
    signal closed()
    anchors.fill: parent
    color: Theme.adPageGround
    MouseArea { anchors.fill: parent; Accessible.ignored: true }  // nothing under it is touched
    Timer {
        interval: 1000; repeat: true; running: page.secondsLeft > 0
        onTriggered: page.secondsLeft -= 1
    }
    Column {
        anchors.centerIn: parent
        width: parent.width * 0.8
        spacing: 24
        Text { width: parent.width; text: page.title; color: Theme.adTitle; font.pixelSize: 28; font.bold: true; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter }
        Text { width: parent.width; text: page.text; color: Theme.adText; font.pixelSize: 18; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter }
    }
    Button {
        objectName: "houseAdClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        enabled: page.secondsLeft <= 0
        text: page.secondsLeft > 0 ? "" : "\u2715"
        onClicked: page.closed()
        // The close button says what it does, the countdown in its description.
        Accessible.name: SceneTexts.texts["access_close"] || "\u2715"
        Accessible.description: page.secondsLeft > 0 ? String(page.secondsLeft) : ""
        // The waiting button is drawn faded: its countdown is written over it
        // at full strength so that it reads on the dark page.
        Text {
            anchors.centerIn: parent
            visible: page.secondsLeft > 0
            text: String(page.secondsLeft)
            color: Theme.adTitle
            font.pixelSize: 18
            Accessible.ignored: true
        }
    }
}
