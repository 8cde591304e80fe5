#pragma once

// What every builder keeps, whichever family, reporting hour or road its records came by:
//
// 1. the rows of a set add up to its totals;
// 2. a head's readings give its bill;
// 3. the daily and the hourly report of one period bill the same: a heat meter's heat before each set rounds
//    it to the thousandth of a Gcal that it prints;
// 4. pages and requests of one recorder bill the same;
// 5. damage that destroyed no reading leaves the totals of the intact image; damage that destroyed a field
//    costs that field in its hour, and no more.
//
// A rule about a reading (which record is none, what time it stands for, what its fields book) belongs in
// judge/, and the cutting of days in days/: a builder asks them.
