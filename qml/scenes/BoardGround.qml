// The board's 15 x 15 cells with their premiums, from the one premium layout
// the rules engine keeps (handed in as the context property premiumRows).
import QtQuick
import Verdano.Platform

Grid {
    id: grid
    columns: 15
    property var rows: typeof premiumRows !== "undefined" ? premiumRows : []
    function kindAt(index) {
        const row = rows[Math.floor(index / 15)]
        return row ? row.charAt(index % 15) : "."
    }
    Repeater {
        model: 225
        Rectangle {
            id: cell
            required property int index
            readonly property string kind: grid.kindAt(index)
            readonly property bool centre: index === 112
            width: 100
            height: 100
            color: kind === "T" ? Theme.premiumTripleWord : kind === "D" ? Theme.premiumDoubleWord : kind === "t" ? Theme.premiumTripleLetter
                 : kind === "d" ? Theme.premiumDoubleLetter : Theme.cell
            border.color: Theme.cellLine
            border.width: 1.5
            Text {
                visible: cell.centre
                anchors.centerIn: parent
                text: "\u2605"
                color: Theme.premiumTripleInk
                font.pixelSize: 64
            }
            // Factor and label both inside the cell: nothing reaches past its
            // edges, so the board's first row keeps them and a laid tile hides them.
            Text {
                visible: cell.kind !== "." && !cell.centre
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 8
                text: cell.kind === "T" || cell.kind === "t" ? "\u00d73" : "\u00d72"
                color: cell.kind === "T" || cell.kind === "t" ? Theme.premiumTripleInk : Theme.premiumDoubleInk
                font.family: Theme.family
                font.pixelSize: 26
                font.bold: true
            }
            SceneText {
                tag: cell.kind === "T" || cell.kind === "D" ? "PremiumTileWord"
                   : cell.kind === "t" || cell.kind === "d" ? "PremiumTileLetter" : "Untagged"
                active: cell.kind !== "." && !cell.centre
                anchorMin: Qt.point(0, 0.06)
                anchorMax: Qt.point(1, 0.58)
                // The label is written small (size 18); scaled up to read on a phone.
                sizeDelta: Qt.point(-22, 0)
                localScale: Qt.vector3d(1.25, 1.25, 1)
                color: cell.kind === "T" || cell.kind === "t" ? Theme.premiumTripleInk : Theme.premiumDoubleInk
                font.family: Theme.family
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                label.lineHeight: 0.9
                followsSystemFont: false  // the board zooms instead
                Accessible.ignored: true  // the cell over it says its premium
            }
        }
    }
}
