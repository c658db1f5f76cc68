/*
 * Turns picture numbers and sizes into resource paths, icons and pixmaps; each function that forms
 * a path registers the compiled-in resources first, so callers need no set-up step.
 */
#include "app/shell/app_icons.h"

// The resource initialiser must be named outside any namespace; a static library would otherwise
// drop the compiled-in pictures.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace mz::icons {

namespace {

// The static local makes the registration run once, however often this is called.
void EnsureRegistered() {
  static const bool registered = [] {
    RegisterIconResources();
    return true;
  }();
  (void)registered;
}

}  // namespace

QString TreeIconPath(int n) {
  EnsureRegistered();
  return QStringLiteral(":/icons/tree%1.png").arg(n);
}

QString ToolbarPicturePath(int n) {
  EnsureRegistered();
  return QStringLiteral(":/icons/toolbar%1.png").arg(n);
}

QIcon TreeIcon(int n) {
  // With kTreeIcons at 6, 5 is the last valid number and 6 gives an empty icon.
  if (n < 0 || n >= kTreeIcons) return {};
  return QIcon(TreeIconPath(n));
}

QIcon ToolbarPicture(int n) {
  if (n < 0 || n >= kToolbarPictures) return {};
  return QIcon(ToolbarPicturePath(n));
}

QString ProgramIconPath(int size) {
  EnsureRegistered();
  return QStringLiteral(":/icons/app%1.png").arg(size);
}

QIcon ProgramIcon() {
  QIcon icon;
  // ProgramIconPath does the registering here.
  for (int size : {16, 32, 48}) icon.addFile(ProgramIconPath(size));
  return icon;
}

QPixmap LoadingPicture() {
  EnsureRegistered();
  return QPixmap(QStringLiteral(":/icons/loading.png"));
}

}  // namespace mz::icons
