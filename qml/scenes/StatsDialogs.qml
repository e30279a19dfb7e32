// The menu's statistics and ratings dialogs.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 60

    MenuDialogPanel {
        id: stats
        objectName: "playerDetailsDialog"
        cardSize: Qt.point(1000, Math.min(2150, stats.height - 140))
        // Ten taps on the title switch the test mode.
        SceneButton {
            objectName: "testModeTarget"
            color: Theme.none
            spokenName: detailsTitle.plainText
            anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-260, 100)
            Label { id: detailsTitle; Accessible.ignored: true; objectName: "playerDetailsDialogTitle"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.NoWrap; elide: Text.ElideRight }
        }
        IconButton { objectName: "playerDetailsCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-30, -30); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        SceneObject {
            objectName: "loading"
            anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(1, 0.5); sizeDelta: Qt.point(0, 240)
            LoadingDots { anchorMin: Qt.point(0.5, 1); anchorMax: Qt.point(0.5, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, 0) }
            Label { objectName: "playerDetailsDialogLoading"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0); pivot: Qt.point(0.5, 0); sizeDelta: Qt.point(-80, 100); horizontalAlignment: Text.AlignHCenter; color: Theme.inkSoft }
        }
        SceneScroll {
            objectName: "statsScroll"
            active: false
            anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -150); sizeDelta: Qt.point(-40, -180)
            SceneObject {
                objectName: "statsContainer"
                anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(0, 3300)

                // The player and his level.
                SceneObject {
                    objectName: "avatar"
                    anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 1)
                    anchoredPosition: Qt.point(20, -10); sizeDelta: Qt.point(210, 210)
                    Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.playerOne }
                    SceneImage { objectName: "avatarPicture"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-24, -24); fillWithColor: false }
                    SceneObject {
                        objectName: "levelContainer"
                        anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); anchoredPosition: Qt.point(-20, 20); sizeDelta: Qt.point(72, 72)
                        Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.accent; border.color: Theme.avatarRing; border.width: 4 }
                        SceneText { objectName: "level"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); color: Theme.ink; font.family: Theme.family; font.pixelSize: 34; font.bold: true; horizontalAlignment: Text.AlignHCenter }
                    }
                }
                Label { objectName: "nickName"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(260, -10); sizeDelta: Qt.point(-280, 80); font.pixelSize: 48; font.bold: true; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                Label { objectName: "levelText"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(260, -95); sizeDelta: Qt.point(-280, 56); font.pixelSize: 36; color: Theme.primaryInkStrong; font.bold: true }
                SceneObject {
                    objectName: "progressTrack"
                    anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 1)
                    anchoredPosition: Qt.point(260, -160); sizeDelta: Qt.point(-290, 34)
                    Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.track }
                    // Stretched from the left edge as far as the level's progress.
                    SceneObject {
                        objectName: "progressBar"
                        anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0, 1); sizeDelta: Qt.point(0, 0)
                        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.primary; visible: parent.width > 1 }
                    }
                }
                Label { objectName: "levelInfo"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(260, -200); sizeDelta: Qt.point(-280, 50); font.pixelSize: 30; color: Theme.inkSoft; wrapMode: Text.NoWrap; elide: Text.ElideRight }

                // Trophies: glass, bronze, silver, gold.
                Repeater {
                    model: [{ name: "glassCups", tint: Theme.cupGlass }, { name: "bronzeCups", tint: Theme.cupBronze },
                            { name: "silverCups", tint: Theme.cupSilver }, { name: "goldCups", tint: Theme.cupGold }]
                    SceneObject {
                        required property var modelData
                        required property int index
                        anchorMin: Qt.point(index / 4, 1); anchorMax: Qt.point((index + 1) / 4, 1); pivot: Qt.point(0.5, 1)
                        anchoredPosition: Qt.point(0, -250); sizeDelta: Qt.point(-20, 100)
                        Rectangle { anchors.fill: parent; radius: 24; color: Theme.row }
                        Text { anchors.verticalCenter: parent.verticalCenter; x: 24; text: "\uea23"; color: modelData.tint; font.family: "Material Icons"; font.pixelSize: 64 }
                        Label { objectName: modelData.name; anchorMin: Qt.point(0.5, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 42; font.bold: true; wrapMode: Text.NoWrap }
                    }
                }
                Label { objectName: "playerDetailsDialogNotice"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -370); sizeDelta: Qt.point(-40, 90); font.pixelSize: 28; color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }

                // The games between the two players (only for another player).
                SceneObject {
                    objectName: "headToHead"
                    active: false
                    anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
                    anchoredPosition: Qt.point(0, -480); sizeDelta: Qt.point(-20, 300)
                    Rectangle { anchors.fill: parent; radius: 24; color: Theme.sectionInfo }
                    Label { objectName: "headToHeadTitle"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -10); sizeDelta: Qt.point(-40, 66); font.pixelSize: 38; font.bold: true; color: Theme.sectionInfoInk; elide: Text.ElideRight; wrapMode: Text.NoWrap }
                    Label { objectName: "headToHeadSummary"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -76); sizeDelta: Qt.point(-40, 48); font.pixelSize: 30; color: Theme.inkSoft; wrapMode: Text.NoWrap }
                    SceneObject { objectName: "headToHeadList"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -130); sizeDelta: Qt.point(0, 0) }
                    Label { objectName: "headToHeadEmpty"; active: false; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -80); sizeDelta: Qt.point(-40, 70); font.pixelSize: 30; color: Theme.inkSoft }
                }

                // Everything below moves down by the block above when it shows.
                SceneObject {
                    objectName: "statsBody"
                    anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
                    anchoredPosition: Qt.point(0, -480); sizeDelta: Qt.point(0, 3190)
                    StatsBlock {
                        anchoredPosition: Qt.point(0, 0)
                        block: "All"; titleName: "playerDetailsDialogAllTimesTitle"
                        winsName: "wins"; lostsName: "losts"; drawsName: "draws"; gamesName: "totalGames"
                        positionName: "currentPositionAll"; pointsName: "points"; ratingName: "ratingPoints"
                    }
                    SceneObject {
                        anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
                        anchoredPosition: Qt.point(0, -530); sizeDelta: Qt.point(-20, 170)
                        Rectangle { anchors.fill: parent; radius: 24; color: Theme.statsBlock }
                        StatRow { anchoredPosition: Qt.point(0, -20); labelName: "playerDetailsDialogAvgTurnTime"; valueName: "avgTurnTime" }
                        Label { objectName: "playerDetailsDialogBestTurn"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(0.4, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(20, -90); sizeDelta: Qt.point(-20, 56); font.pixelSize: 32; color: Theme.inkSoft; wrapMode: Text.NoWrap; elide: Text.ElideRight }
                        SceneImage { objectName: "bestWordFlagImage"; anchorMin: Qt.point(0.4, 1); anchorMax: Qt.point(0.4, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(0, -96); sizeDelta: Qt.point(66, 44); fillWithColor: false }
                        Label { objectName: "bestWord"; anchorMin: Qt.point(0.4, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0, 1); anchoredPosition: Qt.point(80, -90); sizeDelta: Qt.point(-100, 56); font.pixelSize: 32; font.bold: true; horizontalAlignment: Text.AlignRight; wrapMode: Text.NoWrap; elide: Text.ElideRight }
                    }
                    SceneObject {
                        anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
                        anchoredPosition: Qt.point(0, -720); sizeDelta: Qt.point(-20, 90 + 4 * 56 + 20)
                        Rectangle { anchors.fill: parent; radius: 24; color: Theme.statsBlock }
                        Label { objectName: "playerDetailsDialogBestPosition"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -10); sizeDelta: Qt.point(-40, 70); font.pixelSize: 38; font.bold: true; color: Theme.primaryInkStrong }
                        StatRow { anchoredPosition: Qt.point(0, -90); labelName: "playerDetailsDialogBestPositionDay"; valueName: "maxPositionDay" }
                        StatRow { anchoredPosition: Qt.point(0, -146); labelName: "playerDetailsDialogBestPositionWeek"; valueName: "maxPositionWeek" }
                        StatRow { anchoredPosition: Qt.point(0, -202); labelName: "playerDetailsDialogBestPositionMonth"; valueName: "maxPositionMonth" }
                        StatRow { anchoredPosition: Qt.point(0, -258); labelName: "playerDetailsDialogBestPositionYear"; valueName: "maxPositionYear" }
                    }
                    Repeater {
                        model: [{ block: "Day", title: "playerDetailsDialogThisDayTitle" },
                                { block: "Week", title: "playerDetailsDialogThisWeekTitle" },
                                { block: "Month", title: "playerDetailsDialogThisMonthTitle" },
                                { block: "Year", title: "playerDetailsDialogThisYearTitle" }]
                        StatsBlock {
                            required property var modelData
                            required property int index
                            anchoredPosition: Qt.point(0, -1080 - index * 530)
                            block: modelData.block; titleName: modelData.title
                            winsName: "wins" + modelData.block; lostsName: "losts" + modelData.block
                            drawsName: "draws" + modelData.block; gamesName: "games" + modelData.block
                            positionName: "currentPosition" + modelData.block; pointsName: "points" + modelData.block
                            ratingName: "ratingPoints" + modelData.block
                        }
                    }
                }
            }
        }
    }

    MenuDialogPanel {
        id: ratings
        objectName: "ratingsDialog"
        cardSize: Qt.point(1000, Math.min(2150, ratings.height - 140))
        Label { objectName: "ratingsDialogTitle"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); anchoredPosition: Qt.point(0, -30); sizeDelta: Qt.point(-260, 100); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        IconButton { objectName: "ratingsCloseButton"; anchorMin: Qt.point(1, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 1); anchoredPosition: Qt.point(-30, -30); sizeDelta: Qt.point(100, 100); glyph: "\ue5cd"; color: Theme.neutral }
        // The period tabs: the one shown is not clickable and stands out.
        Repeater {
            model: [{ button: "dayBtn", label: "ratingsDialogDay" }, { button: "weekBtn", label: "ratingsDialogWeek" },
                    { button: "monthBtn", label: "ratingsDialogMonth" }, { button: "yearBtn", label: "ratingsDialogYear" },
                    { button: "allBtn", label: "ratingsDialogAll" }]
            SceneButton {
                id: tab
                required property var modelData
                required property int index
                objectName: modelData.button
                spokenName: tabLabel.plainText
                anchorMin: Qt.point(0.02 + index * 0.192, 1); anchorMax: Qt.point(0.02 + (index + 1) * 0.192, 1); pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -150); sizeDelta: Qt.point(-12, 104)
                color: interactable ? Theme.tabIdle : Theme.primary
                background.opacity: 1
                background.radius: 26
                SceneText { id: tabLabel; Accessible.ignored: true; objectName: tab.modelData.label; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-12, 0); color: tab.interactable ? Theme.ink : Theme.inkOnFill; font.family: Theme.family; font.pixelSize: 30; font.bold: true; horizontalAlignment: Text.AlignHCenter; lineHeight: 0.9 }
            }
        }
        SceneScroll {
            objectName: "ratingsScroll"
            anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -280); sizeDelta: Qt.point(-40, -400)
            SceneObject { objectName: "listContainer"; anchorMin: Qt.point(0, 1); anchorMax: Qt.point(1, 1); pivot: Qt.point(0.5, 1); sizeDelta: Qt.point(0, 0) }
        }
        Label { objectName: "ratingsEmptyText"; active: false; anchorMin: Qt.point(0, 0.45); anchorMax: Qt.point(1, 0.55); sizeDelta: Qt.point(-100, 0); color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "lastUpdateText"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 0); pivot: Qt.point(0.5, 0); anchoredPosition: Qt.point(0, 30); sizeDelta: Qt.point(-80, 70); font.pixelSize: 30; color: Theme.inkSoft; horizontalAlignment: Text.AlignHCenter }
    }
}
