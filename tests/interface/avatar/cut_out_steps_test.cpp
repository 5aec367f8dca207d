#include "avatar/cut_out_steps.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
};

// An RGBA8888 image drawn from rows of characters, one per pixel.
QImage fromRows(const std::vector<std::string>& rows, const std::map<char, Rgba>& colours) {
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                 QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba c = colours.at(rows[y][x]);
            uchar* pixel = image.scanLine(y) + 4 * x;
            pixel[0] = c.r, pixel[1] = c.g, pixel[2] = c.b, pixel[3] = c.a;
        }
    }
    return image;
}

// One character per pixel: '.' transparent, '#' visible.
std::vector<std::string> visibility(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += image.constScanLine(y)[4 * x + 3] > 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

Rgba pixelAt(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

const std::map<char, Rgba> kColours{
    {'w', {255, 255, 255, 255}},  // white background
    {'l', {215, 215, 215, 255}},  // 40 away from white
    {'m', {214, 215, 215, 255}},  // 41 away from white
    {'d', {20, 20, 20, 255}},     // the character
    {'f', {20, 20, 20, 19}},      // dark but almost transparent
    {'h', {20, 20, 20, 20}},      // dark, just visible enough
};

TEST(CutOutSteps, BackgroundIsTheMeanOfTheMiddleTwoCornerSamplesPerChannel) {
    // Samples at (2, 2), (3, 2), (2, 3), (3, 3) of a 6 × 6 picture.
    QImage image = fromRows(std::vector<std::string>(6, "wwwwww"), kColours);
    const Rgba samples[] = {{10, 0, 5, 255}, {20, 0, 6, 255}, {30, 1, 7, 255}, {250, 0, 8, 255}};
    const QPoint at[] = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};
    for (int i = 0; i < 4; ++i) {
        uchar* p = image.scanLine(at[i].y()) + 4 * at[i].x();
        p[0] = samples[i].r, p[1] = samples[i].g, p[2] = samples[i].b;
    }
    EXPECT_EQ(estimateBackground(image), (BackgroundColour{25, 0, 6.5, 255}));
}

TEST(CutOutSteps, BorderFillClearsOnlyBackgroundReachableFromTheBorder) {
    QImage image = fromRows({"wlmwwwwwf",  //
                             "wdddddwwh",  //
                             "wdwwwdwww",  //
                             "wdddddwww",  //
                             "wwwwwwwww"},
                            kColours);
    clearBorderBackground(image, {255, 255, 255, 255}, 40);
    EXPECT_EQ(visibility(image), (std::vector<std::string>{"..#......",  //
                                                           ".#####..#",  //
                                                           ".#####...",  //
                                                           ".#####...",  //
                                                           "........."}));
    // On a coloured screen the enclosed patch goes too.
    clearBackgroundEverywhere(image, {255, 255, 255, 255}, 40);
    EXPECT_EQ(visibility(image)[2], ".#...#...");
}

TEST(CutOutSteps, OnAClearBackgroundOnlyClearPixelsAreBackground) {
    // The colour under clear pixels is black here: a dark outline is not background for all that.
    QImage image =
        fromRows({"ccccc", "cddhc", "ccccc"},
                 {{'c', {0, 0, 0, 0}}, {'d', {20, 20, 20, 255}}, {'h', {20, 20, 20, 19}}});
    const BackgroundColour background = estimateBackground(image);
    EXPECT_FALSE(isColourfulBackground(background));
    clearBorderBackground(image, background, 40);
    EXPECT_EQ(visibility(image)[1], ".##..");
}

TEST(CutOutSteps, BorderFillCoversAPictureOfBackgroundOnly) {
    for (const QSize size : {QSize(1, 1), QSize(4, 4), QSize(1024, 1), QSize(1, 1024)}) {
        QImage image(size, QImage::Format_RGBA8888);
        image.fill(Qt::white);
        clearBorderBackground(image, estimateBackground(image), 5);
        EXPECT_FALSE(alphaBounds(image)) << size.width() << "×" << size.height();
    }
}

TEST(CutOutSteps, SpecksBelowOnePercentOfTheLargestBlobAreRemoved) {
    // A blob of 25 × 40 = 1000 pixels sets the threshold at 10: a 3 × 3 speck touching it only at
    // a corner goes, a 2 × 5 one stays.
    std::vector<std::string> rows(45, std::string(40, 'w'));
    for (int y = 0; y < 40; ++y)
        rows[y].replace(0, 25, 25, 'd');
    for (int y = 40; y < 43; ++y)
        rows[y].replace(25, 3, 3, 'd');
    for (int y = 10; y < 15; ++y)
        rows[y].replace(34, 2, 2, 'd');
    QImage image = fromRows(rows, kColours);
    clearBorderBackground(image, {255, 255, 255, 255}, 40);
    removeSmallComponents(image);
    const std::vector<std::string> seen = visibility(image);
    EXPECT_EQ(seen[41].substr(25, 3), "...");
    EXPECT_EQ(seen[12].substr(34, 2), "##");
    EXPECT_EQ(seen[39].substr(0, 25), std::string(25, '#'));
}

TEST(CutOutSteps, SpillIsLoweredOnThreeEdgeRingsAndBeyondTheMarginEverywhere) {
    // On green: the first three visible pixels from the transparent one lose their green down to
    // their red; further in, green 30 above red is left alone, and 41 above is cut.
    const std::map<char, Rgba> colours{
        {'t', {0, 255, 0, 0}}, {'s', {100, 130, 50, 255}}, {'x', {100, 141, 50, 255}}};
    QImage image = fromRows({"tsssssx"}, colours);
    removeColourSpill(image, {0, 255, 0, 255});
    const int expectedGreen[] = {255, 100, 100, 100, 130, 130, 100};
    for (int x = 1; x < 7; ++x)
        EXPECT_EQ(pixelAt(image, x, 0).g, expectedGreen[x]) << "pixel " << x;
    EXPECT_EQ(pixelAt(image, 1, 0).r, 100);
}

TEST(CutOutSteps, AlphaBoundsHoldEveryVisiblePixel) {
    const QImage image =
        fromRows({"ffff", "fdff", "ffhf", "ffff"},
                 {{'f', {0, 0, 0, 0}}, {'d', {1, 1, 1, 1}}, {'h', {0, 0, 0, 255}}});
    EXPECT_EQ(alphaBounds(image), QRect(1, 1, 2, 2));
    EXPECT_FALSE(alphaBounds(fromRows({"ff"}, {{'f', {9, 9, 9, 0}}})));
}

}  // namespace
