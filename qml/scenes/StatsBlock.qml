// One block of the statistics (all times or a period): its title and seven
// lines. `block` names its labels ("All", "Day" ...); the value names are
// the dialog's fields.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property string block: "All"
    property alias titleName: title.objectName
    property string winsName
    property string lostsName
    property string drawsName
    property string gamesName
    property string positionName
    property string pointsName
    property string ratingName
    readonly property int step: 56
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-20, 90 + 7 * step + 20)
    Rectangle { anchors.fill: parent; radius: 24; color: Theme.statsBlock }
    Label {
        id: title
        anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -10); sizeDelta: Qt.point(-40, 70)
        font.pixelSize: 38; font.bold: true; color: Theme.primaryInkStrong
    }
    StatRow { anchoredPosition: Qt.point(0, -90); labelName: "playerDetailsDialogWins" + root.block; valueName: root.winsName }
    StatRow { anchoredPosition: Qt.point(0, -90 - root.step); labelName: "playerDetailsDialogLosts" + root.block; valueName: root.lostsName }
    StatRow { anchoredPosition: Qt.point(0, -90 - 2 * root.step); labelName: "playerDetailsDialogDraws" + root.block; valueName: root.drawsName }
    StatRow { anchoredPosition: Qt.point(0, -90 - 3 * root.step); labelName: "playerDetailsDialogGamesCompleted" + root.block; valueName: root.gamesName }
    StatRow { anchoredPosition: Qt.point(0, -90 - 4 * root.step); labelName: "playerDetailsDialogCurrentPosition" + root.block; valueName: root.positionName }
    StatRow { anchoredPosition: Qt.point(0, -90 - 5 * root.step); labelName: "playerDetailsDialogPointsGot" + root.block; valueName: root.pointsName }
    StatRow { anchoredPosition: Qt.point(0, -90 - 6 * root.step); labelName: "playerDetailsDialogRatingPoints" + root.block; valueName: root.ratingName }
}
