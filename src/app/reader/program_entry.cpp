/*
 * Converts the command line to Qt strings and installs Qt's Chinese translation on the
 * application; the two functions share no state.
 */
#include "app/reader/program_entry.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mz {

QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

bool InstallDesktopLanguage(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Without this the unloaded translator would linger as a child of the application until it
    // ends.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace mz
