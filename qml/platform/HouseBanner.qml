// A house banner at the bottom of the window, full width.
import QtQuick
import Verdano.Platform

Rectangle {
    id: banner
    property string title
    property string text
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: Math.max(56, (parent ? parent.height : 800) * 0.075)
    color: Theme.adGround
    Accessible.role: Accessible.StaticText
    Accessible.name: banner.title + ". " + banner.text
    Rectangle {
        id: tag
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 4
        width: tagText.implicitWidth + 8
        height: tagText.implicitHeight + 2
        radius: 2
        color: Theme.adTag
        Text { id: tagText; anchors.centerIn: parent; text: "Ad"; font.pixelSize: 10; font.bold: true; color: Theme.adGround }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: tag.right
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 2
        Text { width: parent.width; text: banner.title; color: Theme.adTitle; font.pixelSize: 15; font.bold: true; elide: Text.ElideRight }
        Text { width: parent.width; text: banner.text; color: Theme.adText; font.pixelSize: 12; wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight }
    }
    // The banner takes its taps so that the scene under it gets none.
    MouseArea { anchors.fill: parent; Accessible.ignored: true }
}
