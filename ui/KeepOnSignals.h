#pragma once

class QObject;

namespace vellaro {

// From now on SIGTERM and SIGHUP first keep the picture (see
// textfile/KeptPictures.h), then end the program as they always did: by the
// signal itself, without writing the settings. The picture is kept from
// context's event loop, since a signal handler may touch nothing of it.
void KeepPictureOnEndingSignals(QObject& context);

} // namespace vellaro
