// The card flop and the reward box: what each showing pays, in which order, and what the
// videos buy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RewardPages.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/RewardBox.h"

namespace VantorGame::Rewards {
namespace {

using testing::PageWorld;

// Builds a flop page by hand with three faces and three cards, and records what it pays and how
// often it moves on.
struct Cards : PageWorld {
    Flop* page = nullptr;
    std::vector<engine::Button*> cards;
    std::vector<engine::GameObject*> faces;
    engine::Button* next = nullptr;
    std::vector<int> paid;
    int nexts = 0;

    explicit Cards(uint64_t seed, std::vector<int32_t> pool) : PageWorld(seed) {
        auto* root = Make("Flop", nullptr);
        auto* faceRow = Make("Faces", root);
        auto* buttonRow = Make("Buttons", root);
        // The page is given only the two rows, so face i and card i belong together by child
        // position. Label, Plate and Amount must each stay the first child of their parent,
        // because the helpers below look them up by index 0.
        for (int i = 0; i < 3; ++i) {
            auto* face = Make("Face", faceRow);
            face->AddComponent<engine::Image>();
            auto* plate = Make("Plate", face);
            Make("Amount", plate)->AddComponent<engine::Text>();
            faces.push_back(face);
            auto* card = MakeButton("Card", buttonRow);
            Make("Label", card->gameObject())->AddComponent<engine::Image>();
            cards.push_back(card);
        }
        next = MakeButton("Next", root);
        page = root->AddComponent<Flop>();
        page->BoxObject = engine::Ref<engine::GameObject>(faceRow);
        page->ButtonObject = engine::Ref<engine::GameObject>(buttonRow);
        page->ButtonNext = engine::Ref<engine::Button>(next);
        page->_ButtonOpenSprite = std::make_shared<engine::Sprite>();
        page->_ButtonVideoSprite = std::make_shared<engine::Sprite>();
        page->GoldArr = std::move(pool);
        // Hidden after the references are set, so a test sees the page appear through Show.
        root->SetActive(false);
    }
    void Open() {
        page->Show([this] { ++nexts; }, [this](int gold, engine::Transform*) { paid.push_back(gold); });
    }
    engine::Image* Label(int i) { return cards[size_t(i)]->transform()->GetChild(0)->GetComponent<engine::Image>(); }
    // The amount counts only while its plate is active. A card still face down therefore reports
    // nothing, whatever its text component holds.
    std::string Shown(int i) {
        auto* plate = faces[size_t(i)]->transform()->GetChild(0);
        if (!plate->gameObject()->activeSelf()) return "";
        return plate->GetChild(0)->GetComponent<engine::Text>()->text;
    }
};

// Runs 12 seeds with 4 pressing orders each. The pool is deliberately out of order, so ascending
// payouts must come from the page and not from the input.
TEST(FlopTest, ThreeAmountsOfThePoolArePaidSmallestFirstWhicheverCardsArePressed) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
    std::set<std::vector<int>> draws;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        for (const auto& order : orders) {
            Cards c(seed, {50, 10, 30, 20});
            c.Open();
            EXPECT_FALSE(c.next->gameObject()->activeSelf());
            c.cards[size_t(order[0])]->Press();
            EXPECT_TRUE(c.next->gameObject()->activeSelf()) << "continue appears after the first card";
            // Starts at 1 because the first card is free. Before the video the list still holds k
            // payouts, and the video then adds one.
            for (int k = 1; k < 3; ++k) {
                engine::Button* card = c.cards[size_t(order[k])];
                EXPECT_EQ(c.Label(order[k])->sprite, c.page->_ButtonVideoSprite) << "the other cards cost a video";
                card->Press();
                EXPECT_EQ(c.paid.size(), size_t(k)) << "nothing before the video";
                c.PayVideo();
            }
            ASSERT_EQ(c.paid.size(), 3u);
            EXPECT_TRUE(std::is_sorted(c.paid.begin(), c.paid.end())) << "seed " << seed;
            // The pool's four amounts differ, so three distinct payouts prove that no pool entry
            // was used twice in one showing.
            std::set<int> distinct(c.paid.begin(), c.paid.end());
            EXPECT_EQ(distinct.size(), 3u);
            for (int gold : c.paid) EXPECT_TRUE(gold == 10 || gold == 20 || gold == 30 || gold == 50) << gold;
            // Cards are matched by the order of pressing: with the order 2, 0, 1 the smallest
            // amount stands on card 2, not on card 0.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(c.Shown(order[k]), std::to_string(c.paid[size_t(k)])) << "the turned card shows what it paid";
            draws.insert(c.paid);
            c.next->Press();
            EXPECT_EQ(c.nexts, 1);
            EXPECT_FALSE(c.page->gameObject()->activeSelf());
        }
    }
    // Collected over all runs. A page that ignored the seed and took the same three amounts each
    // time would leave a single entry here.
    EXPECT_GT(draws.size(), 1u) << "the seeds draw different threes";
}

TEST(FlopTest, TurnedCardsStayTurnedAndASkippedVideoLeavesTheCardDown) {
    // Three equal amounts make the payouts independent of the draw, so only their number matters.
    Cards c(3, {5, 5, 5});
    c.Open();
    c.cards[1]->Press();
    // Invoking the event directly does not go through Press, so the page itself has to refuse the
    // card that is already turned.
    c.cards[1]->onClick.Invoke();  // a turned card, however it is reached
    EXPECT_EQ(c.paid, (std::vector<int>{5}));
    c.cards[0]->Press();
    c.CloseVideo();
    EXPECT_EQ(c.paid.size(), 1u);
    EXPECT_EQ(c.Shown(0), "");
    EXPECT_EQ(c.Label(0)->sprite, c.page->_ButtonVideoSprite);
    // The abandoned video leaves the card for sale, so the same card can be tried again and then
    // pays.
    c.cards[0]->Press();
    c.PayVideo();
    c.cards[2]->Press();
    c.PayVideo();
    EXPECT_EQ(c.paid, (std::vector<int>{5, 5, 5}));
}

TEST(FlopTest, AShortPoolIsReportedAndPaysOnlyTheCardsItCovers) {
    EXPECT_EQ(Flop::CheckPool({1, 2, 3}), "");
    EXPECT_NE(Flop::CheckPool({1, 2}).find("at least 3"), std::string::npos);
    // Sizes below three give pools of nothing, {10} and {10, 20}. All three cards are tried each
    // time, and the payouts must stop at the pool's size.
    for (size_t size : {0u, 1u, 2u}) {
        std::vector<int32_t> pool;
        for (size_t i = 0; i < size; ++i) pool.push_back(int32_t(10 * (i + 1)));
        Cards c(1, pool);
        // Clears what building the page may have logged, so the message found below comes from
        // opening it.
        c.g.log().Clear();
        c.Open();
        EXPECT_TRUE(c.g.log().Contains("GoldArr holds " + std::to_string(size))) << size;
        for (int i = 0; i < 3; ++i) {
            c.cards[size_t(i)]->onClick.Invoke();
            c.PayVideo();
        }
        EXPECT_EQ(c.paid.size(), size) << "no amount is read past the pool";
    }
}

TEST(FlopTest, BubbleSortOrdersAnyArray) {
    const std::vector<std::vector<int32_t>> cases = {{}, {1}, {2, 1}, {3, 1, 2}, {5, 5, 1}, {9, 8, 7, 6, 5}, {-1, 4, -7, 0}};
    // Taken by value, because the sort works in place and the table is const. The rows include
    // empty, single, reversed, repeated and negative input.
    for (auto v : cases) {
        auto expected = v;
        std::sort(expected.begin(), expected.end());
        Flop::BubbleSort(v);
        EXPECT_EQ(v, expected);
    }
}

// Builds a reward box page by hand with nine boxes, three buttons below them, a notice and a
// counter of openings left.
struct Boxes : PageWorld {
    RewardBox* page = nullptr;
    std::vector<engine::Button*> boxes;
    engine::Button *back = nullptr, *one = nullptr, *three = nullptr;
    engine::GameObject* notice = nullptr;
    engine::Text* left = nullptr;
    std::vector<int> paid;

    explicit Boxes(uint64_t seed) : PageWorld(seed) {
        auto* root = Make("RewardBox", nullptr);
        auto* content = Make("Content", root);
        // Box i is recognised by its position under the content, and the tests rely on it paying
        // the amount at index i of the shuffled GoldArr.
        for (int i = 0; i < 9; ++i) {
            auto* box = MakeButton("Box", content);
            Make("Picture", box->gameObject())->AddComponent<engine::Image>();
            Make("Amount", box->gameObject())->AddComponent<engine::Text>();
            boxes.push_back(box);
        }
        // The three buttons share a height and differ in x, so their x values alone tell which
        // place each one holds.
        back = MakeButton("Back", root, {-300, -700});
        one = MakeButton("One", root, {0, -700});
        three = MakeButton("Three", root, {300, -700});
        notice = Make("Notice", root);
        left = Make("Left", root)->AddComponent<engine::Text>();
        page = root->AddComponent<RewardBox>();
        page->_ButtonBack = engine::Ref<engine::Button>(back);
        page->_ButtonVideo1 = engine::Ref<engine::Button>(one);
        page->_ButtonVideo3 = engine::Ref<engine::Button>(three);
        page->ContentObject = engine::Ref<engine::GameObject>(content);
        page->_TextNum = engine::Ref<engine::Text>(left);
        page->_delog = engine::Ref<engine::GameObject>(notice);
        // Nine different amounts, so a payout tells which entry of the array it came from.
        page->GoldArr = {10, 20, 30, 40, 50, 60, 70, 80, 90};
        page->Awake();  // what creation from data does once the references are set
        root->SetActive(false);
    }
    void Open() {
        page->Show([this](int gold, engine::Transform*) { paid.push_back(gold); });
    }
    // The back button stands for the whole group here: it is hidden as long as openings are left.
    bool ButtonsShown() const { return back->gameObject()->activeSelf(); }
    float X(engine::Button* b) const { return b->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
};

TEST(RewardBoxTest, EveryShowingPaysTheNineAmountsInANewOrder) {
    for (uint64_t seed : {1u, 8u, 77u}) {
        Boxes b(seed);
        std::set<std::vector<int32_t>> layouts;
        // The page is kept across showings on purpose, since the shuffle has to work on the array
        // the previous showing left behind.
        for (int showing = 0; showing < 4; ++showing) {
            b.paid.clear();
            b.Open();
            // Opening shuffles GoldArr in place, so the layout is read after Open. It then stays
            // fixed for the showing, which the comparison with the payouts confirms.
            layouts.insert(b.page->GoldArr);
            // The first box uses the free opening. Each of the other eight needs a video of its
            // own before it is pressed.
            b.boxes[0]->Press();
            for (int i = 1; i < 9; ++i) {
                b.one->Press();
                b.PayVideo();
                b.boxes[size_t(i)]->Press();
            }
            // Sorts a copy, because the next check needs the payouts in the order the boxes were
            // opened.
            std::vector<int> sorted = b.paid;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90})) << "seed " << seed;
            EXPECT_EQ(std::vector<int32_t>(b.paid.begin(), b.paid.end()), b.page->GoldArr)
                << "box i pays the amount shuffled into place i";
            b.back->Press();
            EXPECT_FALSE(b.page->gameObject()->activeSelf());
        }
        // Of four showings one may repeat an earlier layout by chance, so three different ones are
        // enough.
        EXPECT_GE(layouts.size(), 3u) << "the amounts move between showings (seed " << seed << ")";
    }
}

// One long run through the count of openings: 1 free, 3 from the larger offer and 5 single ones
// make the nine boxes.
TEST(RewardBoxTest, OpeningsAreCountedAndBoughtWithVideos) {
    Boxes b(5);
    b.Open();
    EXPECT_FALSE(b.ButtonsShown());
    EXPECT_EQ(b.left->text, "1");
    b.boxes[4]->Press();
    EXPECT_EQ(b.paid.size(), 1u);
    EXPECT_TRUE(b.ButtonsShown()) << "the free opening used: back and the two videos";
    EXPECT_EQ(b.left->text, "0");
    // Fires the event past the button's own state. The opened box must neither pay nor use up an
    // opening, and the count of one payout checked further down confirms the first part.
    b.boxes[4]->onClick.Invoke();
    EXPECT_FALSE(b.boxes[4]->interactable()) << "an opened box cannot be pressed again";
    // Box 2 is still closed but no opening is left, so it raises the notice and stays closed for
    // later.
    b.boxes[2]->Press();
    EXPECT_EQ(b.paid.size(), 1u) << "no opening left pays nothing";
    EXPECT_TRUE(b.notice->activeSelf());
    b.g.Step(74);  // 1.48 s
    EXPECT_TRUE(b.notice->activeSelf());
    // Two more frames of 0.02 s bring the total to 1.52 s, just past the limit.
    b.g.Step(2);
    EXPECT_FALSE(b.notice->activeSelf()) << "the notice shows for 1.5 seconds";

    b.three->Press();
    b.CloseVideo();
    EXPECT_TRUE(b.three->interactable()) << "a video that did not pay out buys nothing";
    // The closed video has not used up the offer, so it can be pressed again. Only the paid video
    // grants the openings and locks the button.
    b.three->Press();
    b.PayVideo();
    EXPECT_EQ(b.left->text, "3");
    EXPECT_FALSE(b.ButtonsShown());
    EXPECT_FALSE(b.three->interactable()) << "three more once per showing";
    // Box 2 is among these: the earlier press without an opening left must not have marked it as
    // opened. The third press uses the last opening and brings the buttons back.
    for (int i : {0, 1, 2}) b.boxes[size_t(i)]->Press();
    EXPECT_EQ(b.paid.size(), 4u);
    EXPECT_TRUE(b.ButtonsShown());
    // The five boxes not yet opened, each bought singly, since the offer of three is spent for
    // this showing.
    for (int i : {3, 5, 6, 7, 8}) {
        b.one->Press();
        b.PayVideo();
        b.boxes[size_t(i)]->Press();
    }
    EXPECT_EQ(b.paid.size(), 9u);
    EXPECT_TRUE(b.ButtonsShown());
    EXPECT_FALSE(b.one->interactable()) << "after the ninth box the videos no longer respond";
    EXPECT_FALSE(b.three->interactable());

    b.back->Press();
    b.Open();
    EXPECT_TRUE(b.one->interactable());
    EXPECT_TRUE(b.three->interactable()) << "a new showing offers both again";
    for (auto* box : b.boxes) EXPECT_TRUE(box->interactable());
}

// The places depend on how often the page has been shown, so each seed uses one page for all nine
// showings.
TEST(RewardBoxTest, ShowingsFourToSixMoveTheButtonsAndTheOthersKeepTheirPlaces) {
    bool moved = false;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        Boxes b(seed);
        std::vector<float> afterSix;
        for (int showing = 1; showing <= 9; ++showing) {
            b.Open();
            // Listed as back, one, three, so the designed layout reads -300, 0, 300. Swapping the
            // first two buttons would give 0, -300, 300.
            const std::vector<float> xs{b.X(b.back), b.X(b.one), b.X(b.three)};
            std::vector<float> sorted = xs;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<float>{-300, 0, 300})) << "a permutation of the designed places";
            const bool keep = showing <= 3 || showing >= 7;
            if (showing <= 3) {
                EXPECT_EQ(xs, (std::vector<float>{-300, 0, 300})) << "showing " << showing;
            }
            // A shuffle may by chance return the designed order, so a single showing proves
            // nothing. One change among the 12 showings that shuffle, 3 for each of 4 seeds, is
            // enough.
            if (!keep && xs != std::vector<float>{-300, 0, 300}) moved = true;
            // Later showings are compared with what the last shuffle left, not with the designed
            // places, because keeping a place does not mean restoring it.
            if (showing == 6) afterSix = xs;
            if (showing >= 7) {
                EXPECT_EQ(xs, afterSix) << "showings 7 to 9 keep the places they found";
            }
            // Closes the page, so the next Open counts as a further showing.
            b.back->Press();
        }
    }
    EXPECT_TRUE(moved) << "showings 4 to 6 shuffle the places";
}

}  // namespace
}  // namespace VantorGame::Rewards
