#pragma once

// Shop group of a knife. The group rule never yields `vipSub`; the shop still names a title
// node after it.
enum class ZMKnifeGroup { normal, reward, vip, vipSub };
