// One finished game between the two players in the statistics dialog: when
// it ended, how it ended for this player, the two scores (his first).
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    objectName: "HeadToHeadItem"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-40, 62)
    Label { objectName: "dateText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.45, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 28; color: Theme.inkSoft; wrapMode: Text.NoWrap }
    Label { objectName: "resultText"; anchorMin: Qt.point(0.45, 0); anchorMax: Qt.point(0.75, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 30; font.bold: true; elide: Text.ElideRight; wrapMode: Text.NoWrap }
    Label { objectName: "scoreText"; anchorMin: Qt.point(0.75, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 30; horizontalAlignment: Text.AlignRight; wrapMode: Text.NoWrap }
}
