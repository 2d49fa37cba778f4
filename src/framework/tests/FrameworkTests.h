// Resource ids of the framework's test resources.
#pragma once

#define kTestStringTwice 900
#define kTestListThree 901
#define kTestListZero 902
#define kTestListMissing 903
#define kTestIcon 904
#define kTestPattern 905
#define kTestDialogItems 910
#define kTestDialogPlain 911
#define kTestDialogTabs 912
#define kTestDialogPage 913
#define kTestFolderName 914
