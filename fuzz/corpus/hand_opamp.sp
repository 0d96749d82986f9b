Aktiver Tiefpass
* Eingang: 1
* Ausgänge: 3, 4
R1 1 2 10k
C1 2 0 2n2
XOP1 2 3 3 OPAMP A=100k FG=10
E2 4 0 3 0 2.5
* Variabel: C1 = 1n 2.2n 4.7n
.subckt OPAMP inp inn out params: A=100k FG=10
G1 0 int inp inn {A}
R1 int 0 1
C1 int 0 {1/(6.283185307179586*FG)}
E1 out 0 int 0 1
.ends OPAMP
.ac lin 101 1 1meg
.end
