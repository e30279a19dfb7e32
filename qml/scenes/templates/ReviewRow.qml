// One turn in the game's review: who played what, the best move and the
// points lost, with the buttons that show either on the board.
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    objectName: "ReviewRow"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-20, 160)
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "ReviewRow")
                ++before
        }
        anchoredPosition = Qt.point(0, -10 - before * 170)
    }
    Rectangle { anchors.fill: parent; radius: 24; color: Theme.rowSunken }
    Label {
        objectName: "reviewRowTxt"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(0.62, 1)
        sizeDelta: Qt.point(-30, -10)
        font.pixelSize: 32
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        label.minimumPixelSize: 20
        verticalAlignment: Text.AlignVCenter
    }
    TextButton {
        objectName: "reviewPlayedButton"
        labelName: "reviewPlayedBtnTxt"
        anchorMin: Qt.point(0.72, 0.5)
        anchorMax: Qt.point(0.72, 0.5)
        sizeDelta: Qt.point(200, 110)
        pixelSize: 30
        color: Theme.reviewPlayed
    }
    TextButton {
        objectName: "reviewBestButton"
        labelName: "reviewBestBtnTxt"
        anchorMin: Qt.point(0.9, 0.5)
        anchorMax: Qt.point(0.9, 0.5)
        sizeDelta: Qt.point(180, 110)
        pixelSize: 30
        color: Theme.reviewBest
    }
}
