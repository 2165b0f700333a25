// ChoosePlatformSettings: the environment the program gives Qt before the application object is made.
#include "platform_settings.h"

#include <QByteArray>
#include <QtGlobal>

namespace pellarin {

void ChoosePlatformSettings() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  qputenv("QT_IM_MODULE", "none");
}

}  // namespace pellarin
