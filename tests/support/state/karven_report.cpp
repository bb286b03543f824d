// The picture decoder and the pictures it decoded.
#include "report/ReportPictures.h"

#include "support/TestEnvironment.h"

namespace {

const karven::test::StateReset reset([] {
    karven::setReportPictureDecoderLaunch(std::nullopt);
    karven::clearReportPictureCache();
});

} // namespace
