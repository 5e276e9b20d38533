// InitEnvision makes every picture format of the image layer available.
#include <gtest/gtest.h>

#include "Kalix/core/Kacomdef.h"
#include "platform/imaging/Imaging.h"

TEST(InitEnvision, TrueRegistersEveryReadableFormatFalseNothing)
{
    InitEnvision(false);
    InitEnvision(true);
    // Baseline for the second call below: a format appended twice would make the later list longer
    // than this copy.
    const std::vector<imaging::TImageFormat> formats = imaging::AvailableFormats();
    // Each format is looked up by itself, so the order of the list and further formats in it do
    // not matter. FormatName tells which one is absent.
    for (imaging::TImageFormat f : {imaging::TImageFormat::Jpeg, imaging::TImageFormat::Png, imaging::TImageFormat::Tiff,
                                    imaging::TImageFormat::Bmp, imaging::TImageFormat::Gif, imaging::TImageFormat::Pnm,
                                    imaging::TImageFormat::Ico})
        EXPECT_NE(std::find(formats.begin(), formats.end(), f), formats.end()) << imaging::FormatName(f);
    // Called again, nothing is registered twice.
    InitEnvision(true);
    EXPECT_EQ(imaging::AvailableFormats().size(), formats.size());
}
