// asset_render: draws the picture assets from Debian fonts and our SVGs.
//   asset_render avatars <manifest.txt> <emoji.ttf> <out-dir> <size>
//   asset_render svg <in.svg> <out.png> <width> <height>
//   asset_render sheet <out.png> <title>=<png,png,...> [<title>=...]...
#include "render.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: asset_render avatars MANIFEST FONT OUTDIR SIZE\n"
               "       asset_render svg IN.svg OUT.png WIDTH HEIGHT\n"
               "       asset_render sheet OUT.png TITLE=PNG,PNG... ...\n");
  return 2;
}

int positive(const char* text) {
  bool ok = false;
  const int value = QString::fromLocal8Bit(text).toInt(&ok);
  return ok && value > 0 && value <= 8192 ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Rendering needs no screen; the offscreen platform draws colour glyphs.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) return usage();
  const QString command = args.at(1);

  if (command == "avatars" && args.size() == 6) {
    const int size = positive(argv[5]);
    if (size < 0) return usage();
    return renderEmojiAvatars(args.at(2), args.at(3), args.at(4), size);
  }
  if (command == "svg" && args.size() == 6) {
    const int width = positive(argv[4]);
    const int height = positive(argv[5]);
    if (width < 0 || height < 0) return usage();
    return renderSvgToPng(args.at(2), args.at(3), width, height);
  }
  if (command == "sheet" && args.size() >= 4) {
    return renderContactSheet(args.at(2), args.mid(3));
  }
  return usage();
}
