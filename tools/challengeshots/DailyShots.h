#pragma once
// The daily screens' shots: shop (with its countdowns), sign-in, stage rewards and a drawn
// daily-challenge stroke.
class ShotSession;

bool shootDailyScreens(ShotSession& session);
